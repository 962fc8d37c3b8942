#include "app/AppDelegateBase.h"

namespace {
AppDelegateBase* s_current = nullptr;
}

AppDelegateBase::AppDelegateBase()
{
    s_current = this;
}

AppDelegateBase::~AppDelegateBase()
{
    if (s_current == this)
        s_current = nullptr;
}

AppDelegateBase* AppDelegateBase::sharedApplication()
{
    return s_current;
}
