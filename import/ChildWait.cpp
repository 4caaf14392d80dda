// The hook run while a conversion child is waited for.
#include "ChildWait.h"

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

}  // namespace yomitor::import
