/*
 * Turns a table of drawings and sounds into PNG and WAV files in a folder, then deletes files
 * listed by an earlier run that the table has dropped. Folders are made first on the calling
 * thread. Each drawing or sound then becomes one job, and a shared counter hands the jobs to the
 * threads. Jobs meet only in that counter, the two totals and the error list. Removal and the new
 * manifest wait until every worker has joined, and happen only if nothing failed.
 */
#include "assetgen/AssetGenerator.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "assetgen/AssetTable.h"
#include "assetgen/WavFile.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Writes through a temporary name and renames, so an interrupted run never leaves a
// truncated picture or sound where the game would load it.
template <class WriteFn>
bool writeAtomically(const fs::path& target, WriteFn write, std::string& error) {
    // The temporary file lies beside the target, so the rename stays within one folder. It
    // replaces the target's own name: where an earlier run left a link, the link is replaced and
    // the file it pointed to is not written through.
    fs::path temporary = target;
    temporary += ".tmp";
    if (!write(temporary, error)) return false;
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "cannot rename " + temporary.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// A manifest that does not exist reads as an empty set, so a first run removes nothing.
std::set<std::string> readManifest(const fs::path& path) {
    std::set<std::string> files;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) files.insert(line);
    }
    return files;
}

}  // namespace

GenerationReport AssetGenerator::run(const fs::path& outDir, unsigned threads) {
    return run(outDir, AssetTable::pictures(), AssetTable::sounds(), threads);
}

GenerationReport AssetGenerator::run(const fs::path& outDir,
                                     const std::vector<PictureAsset>& pictures,
                                     const std::vector<SoundAsset>& sounds, unsigned threads) {
    GenerationReport report;
    std::error_code ec;
    const std::vector<std::string> files = AssetTable::files(pictures, sounds);
    for (const std::string& file : files) {
        fs::create_directories((outDir / file).parent_path(), ec);
        if (ec) {
            report.errors.push_back("cannot create " + (outDir / file).parent_path().string() +
                                    ": " + ec.message());
            return report;
        }
    }
    // Loaded once here, before the workers save in parallel.
    IMG_Init(IMG_INIT_PNG);

    // One job per drawing and per sound, the biggest drawings first so the workers
    // finish together.
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // By area, a 960 x 960 board (921600) goes before a 540 x 960 background (518400); equal areas
    // keep their table order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a].width * pictures[a].height > pictures[b].width * pictures[b].height;
    });

    std::mutex lock;
    std::atomic<int> pictureCount{0};
    std::atomic<int> soundCount{0};
    auto fail = [&](const std::string& message) {
        const std::lock_guard<std::mutex> guard(lock);
        report.errors.push_back(message);
    };
    std::vector<std::function<void()>> jobs;
    for (const std::size_t index : order) {
        // The index is copied because the loop variable is gone when the job runs. Everything else
        // is held by reference, which works because the workers are joined before this function
        // returns.
        jobs.push_back([&, index] {
            const PictureAsset& asset = pictures[index];
            const Image drawing = asset.draw();
            // Files of the same drawing at the same size are the same bytes: the first is
            // encoded, the others are links to it, so the pictures are stored once.
            std::vector<std::pair<int, fs::path>> encoded;
            for (const PictureFile& file : asset.files) {
                const fs::path target = outDir / (file.path + ".png");
                std::string error;
                bool ok = false;
                // Shrink alone identifies the size, since all files here come from one drawing.
                const auto same = std::find_if(encoded.begin(), encoded.end(), [&](const auto& e) {
                    return e.first == file.shrink;
                });
                if (same != encoded.end()) {
                    ok = writeAtomically(
                        target,
                        [&](const fs::path& p, std::string& e) {
                            std::error_code linkError;
                            // A link cannot be created over an existing name, such as a temporary
                            // left by an interrupted run.
                            fs::remove(p, linkError);
                            // The link is relative, so the output folder can be moved whole:
                            // img_0.png in skin/background/img points to ../../Backgrounds/0.png.
                            fs::create_symlink(same->second.lexically_relative(p.parent_path()), p,
                                               linkError);
                            if (linkError)
                                e = "cannot link " + p.string() + ": " + linkError.message();
                            return !linkError;
                        },
                        error);
                } else {
                    const Image shrunk =
                        file.shrink > 1 ? drawing.downsampled(file.shrink) : Image(0, 0);
                    const Image& picture = file.shrink > 1 ? shrunk : drawing;
                    ok = writeAtomically(
                        target,
                        [&](const fs::path& p, std::string& e) {
                            return picture.savePng(p, e, asset.detail);
                        },
                        error);
                    // Only a file that was written may be linked to; after a failure the next file
                    // of that size is encoded afresh.
                    if (ok) encoded.emplace_back(file.shrink, target);
                }
                if (ok) {
                    ++pictureCount;
                } else {
                    fail(error);
                }
            }
        });
    }
    for (const SoundAsset& asset : sounds) {
        jobs.push_back([&, asset] {
            const Sound sound = SoundArt::make(asset.effect);
            std::string error;
            const bool ok = writeAtomically(
                outDir / (asset.path + ".wav"),
                [&](const fs::path& p, std::string& e) { return WavFile::write(sound, p, e); },
                error);
            if (ok) {
                ++soundCount;
            } else {
                fail(error);
            }
        });
    }

    // The workers take jobs in order until none are left.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // With 16 threads and 3 jobs this gives 3: two workers and the calling thread. With no jobs it
    // gives 0, and work() returns at once.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread only.
        for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    report.pictures = pictureCount;
    report.sounds = soundCount;
    // After a failure the old manifest stays, so a later run can still find the files to drop.
    if (!report.errors.empty()) return report;

    // Drop what an earlier run wrote and this table no longer has, then record
    // this run's files for the next one.
    const fs::path manifest = outDir / manifestName;
    const std::set<std::string> current(files.begin(), files.end());
    for (const std::string& old : readManifest(manifest)) {
        // Only files actually deleted are reported; one already gone is passed over.
        if (current.count(old) == 0 && fs::remove(outDir / old, ec)) report.removed.push_back(old);
    }
    std::ofstream out(manifest, std::ios::trunc);
    for (const std::string& file : files) out << file << '\n';
    // Closing flushes the stream, so the check below also sees a failed last write.
    out.close();
    if (!out) report.errors.push_back("cannot write " + manifest.string());
    return report;
}

}  // namespace assetgen
