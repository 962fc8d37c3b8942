#pragma once

// The inventory as the item close-up sees it, for hooks that change the inventory from the
// close-up. Implemented by the game UI overlay, which forwards each call to the item panel.
class ItemDetailNodeDelegate {
public:
    virtual ~ItemDetailNodeDelegate() = default;

    virtual void ItemDetailNodeDelegateAddItem(int id) = 0;
    virtual void ItemDetailNodeDelegateDeleteItem(int id) = 0;
    virtual bool ItemDetailNodeDelegateIsEquipItem(int id) = 0;
    virtual void ItemDetailNodeDelegateSelectItem(int id) = 0;
};
