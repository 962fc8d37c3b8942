#pragma once

// What the item panel reports to its owner, the game UI overlay.
class UINodeItemPanelDelegate {
public:
    virtual ~UINodeItemPanelDelegate() = default;

    // The selected item was tapped again: the player wants to look at it closely.
    virtual void UINodeItemPanelDelegateShowItem() = 0;
    // Menu button `index` (0 share, 1 options, 2 review, 3 back to the title) was tapped.
    virtual void UINodeItemPanelDelegatePushButton(int index) = 0;
};
