/*
 * Keeps a process-wide registry of built-in modules, guarded by one mutex and seeded on first use
 * with the control panel module. FindBuiltinModule searches it by file name without regard to
 * case, and AddBuiltinModule adds a module or overwrites the one of the same name.
 */
#include "process/builtin_modules.h"

#include "core/device_folder.h"
#include "cpl/control_panel.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace platform::process {

namespace {

struct Modules {
    std::mutex lock;
    std::vector<std::unique_ptr<BuiltinModule>> list;  // entries stay where they are while loaded
};

// The list starts with the layer's own modules.
Modules& GetModules() {
    static Modules modules;
    // A local static runs its initialiser once, on the first call from any thread, so the seed
    // module goes in exactly once and comes first.
    static bool layerModules = [] {
        modules.list.push_back(std::make_unique<BuiltinModule>(cpl::ControlPanelModule()));
        return true;
    }();
    (void)layerModules;
    return modules;
}

}  // namespace

const BuiltinModule* FindBuiltinModule(std::wstring_view fileName) {
    Modules& m = GetModules();
    std::lock_guard guard(m.lock);
    for (const auto& module : m.list)
        if (core::NamesEqual(module->fileName, fileName)) return module.get();
    return nullptr;
}

void AddBuiltinModule(BuiltinModule module) {
    Modules& m = GetModules();
    std::lock_guard guard(m.lock);
    auto same = [&](const auto& entry) { return core::NamesEqual(entry->fileName, module.fileName); };
    auto it = std::find_if(m.list.begin(), m.list.end(), same);
    if (it != m.list.end())
        **it = std::move(module);
    else
        m.list.push_back(std::make_unique<BuiltinModule>(std::move(module)));
}

}  // namespace platform::process
