#include "assetgen/AssetTable.h"

#include "assetgen/AppIconArt.h"
#include "assetgen/BackgroundArt.h"
#include "assetgen/BoardArt.h"
#include "assetgen/ContrastBoardArt.h"
#include "assetgen/GameFrameArt.h"
#include "assetgen/GameHudArt.h"
#include "assetgen/HintArt.h"
#include "assetgen/IconArt.h"
#include "assetgen/LastMoveArt.h"
#include "assetgen/PieceArt.h"
#include "assetgen/SwitchArt.h"
#include "assetgen/UiArt.h"

namespace assetgen {

namespace {

std::vector<PictureAsset> makePictures() {
    std::vector<PictureAsset> t;
    auto row = [&t](std::vector<PictureFile> files, int w, int h, std::function<Image()> draw,
                    Image::Detail detail = Image::Detail::Smooth) {
        t.push_back({std::move(files), w, h, std::move(draw), detail});
    };
    constexpr Image::Detail grained = Image::Detail::Grained;

    // Skins. The folders "skin/Backgrounds", "skin/board" and "skin/piece" are loaded whole,
    // in numeric order of the file names, so file n is skin index n. The numbered full-size
    // and icon pictures of each skin are the same drawing (the second file of the same size
    // is a link to the first); the board's lie in sub-folders of "skin/board", which a
    // folder load does not descend into.
    // A background is soft light, out-of-focus discs and a faint pattern: drawn at the size
    // of the game's window, 540 x 960, it shows there pixel for pixel, and a larger window
    // has nothing sharp in it to lose. Its icon stands in the picker at 180 x 320.
    for (int i = 0; i < BackgroundArt::count; ++i) {
        const std::string n = std::to_string(i);
        row({{"skin/Backgrounds/" + n},
             {"skin/background/img/img_" + n},
             {"skin/background/icon/bg_" + n, 3}},
            540, 960, [i] { return BackgroundArt::background(i, 540, 960); });
    }
    for (int i = 0; i < BoardArt::skinCount; ++i) {
        const std::string n = std::to_string(i);
        // Every board is drawn at a little more than the 912 canvas units it fills on the game
        // screen, in whole-pixel squares for each size (960 is 6 x 160, 8 x 120, 10 x 96).
        row(
            {{"skin/board/" + n}, {"skin/board/img/board_" + n}, {"skin/board/icon/board_" + n, 4}},
            960, 960, [i] { return BoardArt::board(i, 8, 960); }, grained);
        row(
            {{"skin/board_6x6/" + n}}, 960, 960, [i] { return BoardArt::board(i, 6, 960); },
            grained);
        row(
            {{"skin/board_10x10/" + n}}, 960, 960, [i] { return BoardArt::board(i, 10, 960); },
            grained);
    }
    // The high-contrast board of each size, by its number of squares a side: one picture
    // size whose squares are whole pixels for all three; a folder of its own, so that no
    // skin list picks it up.
    for (const int squares : {6, 8, 10}) {
        row({{"skin/board_contrast/" + std::to_string(squares)}}, 960, 960,
            [squares] { return ContrastBoardArt::board(squares, 960); });
    }
    for (int i = 0; i < PieceArt::colourCount; ++i) {
        const std::string n = std::to_string(i);
        row({{"skin/piece/" + n}, {"skin/pice/img/pice_" + n}, {"skin/pice/icon/pice_" + n, 2}},
            256, 256, [i] { return PieceArt::piece(i, 256); });
    }
    row({{"skin/crown"}}, 256, 256, [] { return PieceArt::crown(256); });
    row({{"skin/board_frame"}}, 64, 64, [] { return BoardArt::frame(64); });

    // Hint markers, one square each.
    row({{"skin/hints/can_move"}}, 256, 256, [] { return HintArt::hint(HintLook::CanMove, 256); });
    row({{"skin/hints/selected_destination"}}, 256, 256,
        [] { return HintArt::hint(HintLook::SelectedDestination, 256); });
    row({{"skin/hints/move_path"}}, 256, 256,
        [] { return HintArt::hint(HintLook::MovePath, 256); });
    row({{"skin/hints/error"}}, 256, 256, [] { return HintArt::hint(HintLook::Error, 256); });
    // The keyboard's focus on the board, beside the markers (not one of them).
    row({{"skin/keyboard_focus"}}, 256, 256, [] { return HintArt::hint(HintLook::Focus, 256); });
    // A pressed landing of a capture entered hop by hop, and the mark on the pieces a
    // refused press's answer is about; drawn by the board itself.
    row({{"skin/passed_landing"}}, 256, 256, [] { return HintArt::hint(HintLook::Passed, 256); });
    row({{"skin/reason_mark"}}, 256, 256, [] { return HintArt::hint(HintLook::Reason, 256); });
    // The last turn's marks under the pieces: its two squares, and the men it took.
    row({{"skin/last_move"}}, 256, 256, [] { return LastMoveArt::tint(256); });
    row({{"skin/last_move_ghost"}}, 256, 256, [] { return LastMoveArt::ghost(256); });

    // Stage screen.
    row({{"UI/StageBox_1"}}, 280, 320, [] { return UiArt::stageBox(true, 280, 320); });
    row({{"UI/StageBox_2"}}, 280, 320, [] { return UiArt::stageBox(false, 280, 320); });
    row({{"UI/Star_Full"}}, 96, 96, [] { return UiArt::star(true, 96); });
    row({{"UI/Star_Empty"}}, 96, 96, [] { return UiArt::star(false, 96); });
    row({{"UI/Dot_Full"}}, 32, 32, [] { return UiArt::dot(true, 32); });
    row({{"UI/Dot_Empty"}}, 32, 32, [] { return UiArt::dot(false, 32); });

    // Buttons, panels and the rest of the screens' pieces.
    const std::pair<const char*, Rgba> buttons[] = {
        {"Green", Rgba::hex(0x4CBF4A)},  {"Blue", Rgba::hex(0x2F8FE0)},
        {"Orange", Rgba::hex(0xF39A24)}, {"Red", Rgba::hex(0xE0483E)},
        {"Grey", Rgba::hex(0x9AA3AD)},   {"Purple", Rgba::hex(0x7A4FD6)},
    };
    for (const auto& [name, colour] : buttons) {
        const Rgba c = colour;
        row({{std::string("UI/Button_") + name}}, 420, 140,
            [c] { return UiArt::button(c, 420, 140); });
        row({{std::string("UI/Button_Round_") + name}}, 160, 160,
            [c] { return UiArt::roundButton(c, 160); });
    }
    row({{"UI/Panel"}}, 320, 320, [] { return UiArt::panel(false, 320); });
    row({{"UI/Panel_Dark"}}, 320, 320, [] { return UiArt::panel(true, 320); });
    row({{"UI/Bar_Back"}}, 480, 48, [] { return UiArt::bar(false, 480, 48); });
    row({{"UI/Bar_Fill"}}, 480, 48, [] { return UiArt::bar(true, 480, 48); });
    row({{"UI/Select_Frame"}}, 200, 200, [] { return UiArt::selectFrame(200); });
    row({{"UI/Switch_On"}}, 240, 120, [] { return SwitchArt::switchFace(true, 240, 120); });
    row({{"UI/Switch_Off"}}, 240, 120, [] { return SwitchArt::switchFace(false, 240, 120); });
    row({{"UI/White"}}, 16, 16, [] { return UiArt::white(16); });
    row({{"UI/Confetti"}}, 24, 40, [] { return UiArt::confetti(24, 40); });

    // The game screen: the frame around the board and the heads-up display's cards and
    // pills, each drawn at the size it is shown.
    row({{"skin/game_frame"}}, 512, 512, [] { return GameFrameArt::frame(512); });
    row({{"UI/Hud_Card"}}, 1000, 190, [] { return GameHudArt::card(1000, 190); });
    row({{"UI/Hud_Card_Glow"}}, 1000, 190, [] { return GameHudArt::cardGlow(1000, 190); });
    row({{"UI/Hud_Pill"}}, 400, 96, [] { return GameHudArt::pill(400, 96, Rgba::hex(0x1B2640)); });
    row({{"UI/Hud_Badge"}}, 220, 64, [] { return GameHudArt::pill(220, 64, Rgba::hex(0xF39A24)); });
    // Master's badge: the same pill in the purple of its menu buttons.
    row({{"UI/Hud_Badge_Master"}}, 220, 64,
        [] { return GameHudArt::pill(220, 64, Rgba::hex(0x7A4FD6)); });
    // The light pill of a short notice over the settings screen's dark panel.
    row({{"UI/Notice_Pill"}}, 1000, 92,
        [] { return GameHudArt::pill(1000, 92, Rgba::hex(0xEEF2F7)); });

    const std::pair<const char*, Icon> icons[] = {
        {"Home", Icon::Home},
        {"Settings", Icon::Settings},
        {"Undo", Icon::Undo},
        {"Sound_On", Icon::SoundOn},
        {"Sound_Off", Icon::SoundOff},
        {"Close", Icon::Close},
        {"Arrow_Left", Icon::ArrowLeft},
        {"Arrow_Right", Icon::ArrowRight},
        {"Play", Icon::Play},
        {"Hint", Icon::Hint},
    };
    for (const auto& [name, icon] : icons) {
        const Icon which = icon;
        row({{std::string("UI/Icon_") + name}}, 128, 128,
            [which] { return IconArt::icon(which, 128); });
    }

    // The game's own icon at every size of the icon theme, laid out as the theme's folders
    // are (the installed game's icons are the theme's, see cmake/CheckersPackaging.cmake),
    // for the desktop entry, launchers and the window.
    for (const int size : AppIconArt::sizes) {
        const std::string side = std::to_string(size);
        row({{"icon/hicolor/" + side + "x" + side + "/apps/checkers"}}, size, size,
            [size] { return AppIconArt::icon(size); });
    }
    return t;
}

}  // namespace

const std::vector<PictureAsset>& AssetTable::pictures() {
    static const std::vector<PictureAsset> table = makePictures();
    return table;
}

const std::vector<SoundAsset>& AssetTable::sounds() {
    static const std::vector<SoundAsset> table = {
        {"Sounds/click", SoundEffect::Click},
        {"Sounds/lose", SoundEffect::Lose},
        {"Sounds/winmaster", SoundEffect::WinMaster},
        {"Sounds/slide", SoundEffect::Slide},
        {"Sounds/queen2", SoundEffect::Queen2},
        {"Sounds/win", SoundEffect::Win},
        {"Sounds/eat", SoundEffect::Eat},
        {"Sounds/king", SoundEffect::King},
        {"Sounds/error", SoundEffect::Error},
    };
    return table;
}

std::vector<std::string> AssetTable::files() {
    return files(pictures(), sounds());
}

std::vector<std::string> AssetTable::files(const std::vector<PictureAsset>& pictures,
                                           const std::vector<SoundAsset>& sounds) {
    std::vector<std::string> out;
    for (const PictureAsset& picture : pictures) {
        for (const PictureFile& file : picture.files) out.push_back(file.path + ".png");
    }
    for (const SoundAsset& sound : sounds) out.push_back(sound.path + ".wav");
    return out;
}

}  // namespace assetgen
