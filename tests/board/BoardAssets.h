#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A throw-away asset folder for board tests: the four hint pictures, told apart by their
// widths (1 can move, 2 selected or destination, 3 move path, 4 error; only the PNG header
// is written, which is all the resource loader reads), and the game's nine sound clips as
// short silent WAVE files, so the sound controller really plays them.
class BoardAssets {
public:
    BoardAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("checkers-board-assets-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++));
        int width = 1;
        for (const char* name : {"can_move", "selected_destination", "move_path", "error"})
            writePicture(std::string("skin/hints/") + name, width++);
        for (const char* name :
             {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"})
            writeSound(std::string("Sounds/") + name);
    }
    BoardAssets(const BoardAssets&) = delete;
    BoardAssets& operator=(const BoardAssets&) = delete;
    ~BoardAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    void writePicture(const std::string& path, int width) const {
        const std::filesystem::path file = root_ / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::array<unsigned char, 33> h{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                h[at + static_cast<std::size_t>(i)] =
                    static_cast<unsigned char>(v >> (24 - 8 * i));
        };
        put32(16, static_cast<std::uint32_t>(width));
        put32(20, 1);
        h[24] = 8;
        h[25] = 6;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
    }
    // 16-bit mono PCM at 8000 Hz, a tenth of a second of silence.
    void writeSound(const std::string& path) const {
        const std::filesystem::path file = root_ / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        auto put = [&out](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        const std::uint32_t data = 800 * 2;
        out.write("RIFF", 4);
        put(36 + data, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(8000, 4);
        put(16000, 4);
        put(2, 2);
        put(16, 2);
        out.write("data", 4);
        put(data, 4);
        for (std::uint32_t i = 0; i < data; ++i) out.put(0);
    }

    std::filesystem::path root_;
};
