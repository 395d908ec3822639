#pragma once

// The hourglass for as long as the object lives: shown on construction, the previous cursor
// back on destruction, also when the work in between raises.
class Ampulheta {
public:
    Ampulheta();
    ~Ampulheta();
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};
