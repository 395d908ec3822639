#pragma once

// The scale decoder of the station: turns the frames of each scale model into weights and
// stability. Its routines arrive with the scale string decoding.
class TBalanca {
public:
    TBalanca() = default;
};
