// The hook run while a conversion child is waited for.
#include "ChildWait.h"

#include <chrono>
#include <utility>

namespace yomitor::import {
namespace {

ChildWaitHook& TheHook() {
    static ChildWaitHook hook;
    return hook;
}

}  // namespace

ChildWaitHook SetChildWaitHook(ChildWaitHook hook) {
    return std::exchange(TheHook(), std::move(hook));
}

bool ChildMayGoOn() {
    const ChildWaitHook& hook = TheHook();
    return !hook || hook();
}

void CheckAbandoned() {
    if (!TheHook()) return;
    // The window thread only (the hook is the window's): one clock of it.
    static std::chrono::steady_clock::time_point lastRun;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRun < std::chrono::milliseconds(10)) return;
    lastRun = now;
    if (!ChildMayGoOn()) throw ConversionAbandoned();
}

}  // namespace yomitor::import
