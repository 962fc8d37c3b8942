#pragma once

#include "title/TitleNodeBase.h"

#include <array>

class CCSpriteUnRetina;

// The publisher's games page inside the title screen's page collection: a heading and five
// buttons that open the publisher's catalogue pages and its social page in the browser. It never
// keeps a touch, so the page can always be swiped.
class TitleNodeQuandrelGames : public TitleNodeBase {
public:
    static constexpr int kButtonCount = 5;

    // Built and initialised; the collection adds and places it.
    static TitleNodeQuandrelGames* create();
    TitleNodeQuandrelGames();

    void Init() override;
    // Greys the button under the finger.
    bool ToucheBegan(engine::TouchList const& touches) override;
    // Opens the pressed button's page when the finger is still on it.
    bool ToucheEnded(engine::TouchList const& touches) override;
    // A press that turns into a swipe opens nothing.
    void ScrollStart() override;

    // The address button `index` opens.
    static std::string AddressOf(int index);

    engine::SpriteBatchNode* m_batch { nullptr };
    std::array<CCSpriteUnRetina*, kButtonCount> m_buttons {};
    CCSpriteUnRetina* m_pressedButton { nullptr };

private:
    // The first button the touch hits, or -1.
    int ButtonAt(engine::TouchList const& touches) const;
    void ReleasePressedButton();
};
