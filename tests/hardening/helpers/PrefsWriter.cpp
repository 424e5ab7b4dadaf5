// checkers-prefs-writer FOLDER KEYS [ROUNDS]: saves the preference store of FOLDER over and
// over, for the trials that kill it part way. Each round sets the integer keys "k0" ...
// "k<KEYS-1>" and the string "note" to the next round number (one past what the file
// holds) and saves them in one go; once a save has returned, its round number is written
// to standard output as a line of its own. Without ROUNDS it goes on until it is killed.
// Exit status: 0 after ROUNDS rounds, 2 for bad arguments, 3 when the store could not use
// the file (it would run from memory), 4 when a save failed.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/store/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return 2;
    const std::string folder = argv[1];
    const int keys = std::atoi(argv[2]);
    const long rounds = argc == 4 ? std::atol(argv[3]) : -1;
    if (keys <= 0) return 2;
    platform::PreferenceStore store(folder, [](const std::string& line) {
        const std::string text = "prefs-writer: " + line + "\n";
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    });
    if (store.filePath().empty() || store.readOnly()) return 3;
    int round = store.getInt("k0", 0);
    for (long done = 0; rounds < 0 || done < rounds; ++done) {
        ++round;
        for (int k = 0; k < keys; ++k) store.setInt("k" + std::to_string(k), round);
        store.setString("note", "round " + std::to_string(round));
        if (!store.save()) return 4;
        const std::string line = std::to_string(round) + "\n";
        [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, line.data(), line.size());
    }
    return 0;
}
