/*
 * Packs one icon's sprite and store texts into an autoreleased record, which a keeper must retain.
 */
#include "promo/MyIconAdNodeInfo.h"

MyIconAdNodeInfo* MyIconAdNodeInfo::create(engine::Sprite* sprite, std::string appId, std::string url)
{
    auto* info = new MyIconAdNodeInfo();
    info->m_sprite = sprite;
    info->m_appId = std::move(appId);
    info->m_url = std::move(url);
    info->autorelease();
    return info;
}
