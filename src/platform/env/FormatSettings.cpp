#include "FormatSettings.h"

namespace kapro::env {

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

} // namespace kapro::env
