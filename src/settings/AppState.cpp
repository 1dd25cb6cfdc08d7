/*
 * Builds the single state at its first use; a reset assigns over it, so references already handed
 * out stay valid.
 */
#include "settings/AppState.h"

namespace {
AppState& instance() {
    static AppState state;
    return state;
}
} // namespace

AppState& appState() {
    return instance();
}

void resetAppState() {
    instance() = AppState{};
}
