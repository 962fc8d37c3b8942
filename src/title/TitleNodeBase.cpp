/*
 * Supplies the neutral behaviour of a title page: it declines touches, ignores notifications and
 * counts as one page. A derived page overrides what it needs, and one that overrides `Init` calls
 * this version to get the shared batch.
 */
#include "title/TitleNodeBase.h"

#include "engine/scene/Sprite.h"

void TitleNodeBase::applicationDidEnterBackground()
{
}

void TitleNodeBase::applicationWillEnterForeground()
{
}

void TitleNodeBase::Init()
{
    // A missing batch isn't an error here: `m_uiBatch` stays null, so its users have to check it.
    m_uiBatch = engine::SpriteBatchNode::create("common_ui.png", 40);
    if (m_uiBatch)
        addChild(m_uiBatch, 1);
}

bool TitleNodeBase::IsShowPageMark()
{
    return m_showPageMark;
}

bool TitleNodeBase::IsEnableShowAd()
{
    return m_enableShowAd;
}

void TitleNodeBase::SetPage(bool)
{
}

int TitleNodeBase::SetPageNo(int pageNo)
{
    m_pageNo = pageNo;
    // A collection adds this result to its running number, so 1 moves the next page on by one.
    return 1;
}

int TitleNodeBase::GetPageNo()
{
    return m_pageNo;
}

void TitleNodeBase::SetLightChar(int)
{
}

void TitleNodeBase::TouchCancel()
{
}

bool TitleNodeBase::ToucheBegan(engine::TouchList const&)
{
    return false;
}

bool TitleNodeBase::ToucheMoved(engine::TouchList const&)
{
    return false;
}

bool TitleNodeBase::ToucheEnded(engine::TouchList const&)
{
    return false;
}

void TitleNodeBase::SendTweetEnd(int)
{
}

void TitleNodeBase::ScrollStart()
{
}

void TitleNodeBase::ScrollEnd()
{
}

void TitleNodeBase::UpdateInfo()
{
}

void TitleNodeBase::tick(float)
{
}

void TitleNodeBase::NativePostDelegatePostEnd(int result)
{
    // The call is virtual, so a page that overrides `SendTweetEnd` also receives the results of
    // native posts.
    SendTweetEnd(result);
}

void TitleNodeBase::SetParentCollection(TitleNodePageCollectionBase* collection)
{
    m_parentCollection = collection;
}
