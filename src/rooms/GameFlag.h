#pragma once

// The puzzle flags of the progress store (CSettings::GetGameFlg / SetGameFlg), numbered 1..27.
// Each comment lists the values the flag takes and what they mean.
namespace GameFlag {

// 0 item 1 lies in the garbage can; 1 taken.
inline constexpr int GarbageCanItem = 1;
// 0 item 2 lies behind the lower right poster; 1 taken; 2 used, drawer 1 unlocked.
inline constexpr int LowerRightPosterItem = 2;
// 0 item 3 (a coin) lies behind the upper right poster; 1 taken; 2 inserted into the gacha machine.
inline constexpr int UpperRightPosterCoin = 3;
// 0 item 4 (a coin) lies on the floor of wall 3; 1 taken; 2 inserted into the gacha machine.
inline constexpr int FloorCoin = 4;
// 0 bank box prize not won; 1 item 5 (a coin) shown in the box; 2 taken; 3 inserted into the gacha machine.
inline constexpr int BankBoxCoin = 5;
// 0 item 6 lies high on wall 4; 1 taken; 2 used, drawer 4 unlocked.
inline constexpr int HighWallItem = 6;
// 0 item 7 lies in drawer 1; 1 taken; 2 and 3 wall 1's panel cover loosened once and twice; 4 cover removed.
inline constexpr int PanelCover = 7;
// Not used; stays 0.
inline constexpr int Unused8 = 8;
// 0 item 8 lies in drawer 4; 1 taken; 2 given to the cat, its eyes show; 3 eye sequence found.
inline constexpr int CatEyes = 9;
// 0 item 11 lies in the code panel; 1 taken; 2 used on the bank box.
inline constexpr int CodePanelItem = 10;
// 0 item 9 not yet shown; 1 item 9 lies on the cat; 2 taken; 3 used on the bank box.
inline constexpr int CatItem = 11;
// 0 item 12 lies in drawer 6; 1 carried; 2, 3, 4 placed on tree 1, 2, 3.
inline constexpr int TreeItem = 12;
// 0 drawer 6 locked; 1 its lock solved, the drawer opens.
inline constexpr int Drawer6Open = 13;
// 0 curtain closed; 1 open, directions are recorded; 2 direction sequence complete; 3 panel behind it revealed.
inline constexpr int Curtain = 14;
// 0 tree puzzle unsolved; 1 solved, the cat has moved and the gacha machine is reachable.
inline constexpr int TreePuzzle = 15;
// Positions 0..7 of trees 1, 2 and 3; a new game starts them at 1, 0, 1.
inline constexpr int Tree1Position = 16;
inline constexpr int Tree2Position = 17;
inline constexpr int Tree3Position = 18;
// 0 nothing dispensed; 1 item 13 lies in the gacha machine's outlet; 2 taken; 3 exit door opened.
inline constexpr int GachaPrize = 19;
// 0 item 14 lies on wall 3; 1 taken; 2 used on the bank box (item 14 stays carried).
inline constexpr int BankBoxFirstItem = 20;
// Bank box lid: 0 closed; 1 open.
inline constexpr int BankBoxLid = 21;
// Code panel: 0 locked; 1 code entered, lid unlocked; 2 lid open.
inline constexpr int CodePanel = 22;
// The code panel's left and right digits, 0..9.
inline constexpr int CodePanelLeftDigit = 23;
inline constexpr int CodePanelRightDigit = 24;
// 0 item 15 not yet dropped; 1 dropped behind the curtain; 2 taken; 3 inserted into drawer 6's lock; 4 lock solved.
inline constexpr int CurtainItem = 25;
// 0; 1 panel behind the curtain revealed.
inline constexpr int CurtainPanel = 26;
// Not used; stays 0.
inline constexpr int Unused27 = 27;

inline constexpr int Count = 27;

}

// The item ids of the inventory (CSettings::AddItem / IsGetItem), 1..15, named after where each is
// found or what it does.
namespace GameItem {

// From the garbage can; used on nothing.
inline constexpr int GarbageCanItem = 1;
// Behind the lower right poster; opens drawer 1.
inline constexpr int Drawer1Key = 2;
// The three coins for the gacha machine; they share one icon.
inline constexpr int PosterCoin = 3;
inline constexpr int FloorCoin = 4;
inline constexpr int BankBoxCoin = 5;
// High on wall 4; opens drawer 4.
inline constexpr int Drawer4Key = 6;
// From drawer 1; loosens the panel cover of wall 1 in three taps and stays carried.
inline constexpr int CoverTool = 7;
// From drawer 4; given to the cat.
inline constexpr int CatGift = 8;
// From the cat after the eye sequence; used on the bank box.
inline constexpr int CatItem = 9;
// From drawer 2; used on nothing.
inline constexpr int Drawer2Item = 10;
// From the code panel; used on the bank box after item 14.
inline constexpr int CodePanelItem = 11;
// From drawer 6; placed on a tree, the middle one solves.
inline constexpr int TreeItem = 12;
// From the gacha machine; opens the exit door and stays carried.
inline constexpr int ExitKey = 13;
// Lying on wall 3; used on the bank box before item 11 and stays carried.
inline constexpr int BankBoxFirstItem = 14;
// Behind the curtain of wall 4; inserted into drawer 6's lock.
inline constexpr int Drawer6LockPiece = 15;

inline constexpr int Count = 15;

}
