// The state each control keeps per window, looked up by handle so that the control works the
// same when a superclass or a subclass passes it the messages (nothing depends on the class or
// on window extra bytes). A state is made at WM_CREATE and dropped at WM_DESTROY.
#pragma once

#include <platform/types.h>

#include <memory>
#include <unordered_map>

namespace platform::controls {

template <class State>
class ControlStates {
public:
    State* Find(HWND hwnd) {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second.get();
    }
    State& Create(HWND hwnd) { return *(states_[hwnd] = std::make_unique<State>()); }
    void Erase(HWND hwnd) { states_.erase(hwnd); }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace platform::controls
