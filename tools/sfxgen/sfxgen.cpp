/*
 * Takes each clip from the catalogue in turn, renders it and writes it as a WAV file, stopping at
 * the first error and leaving earlier files on disk. Effects are finished here; music skips that
 * stage, since padding and trimming would change its loop length.
 */
#include "tools/sfxgen/sfxgen.h"

#include <chrono>
#include <set>
#include <system_error>

#include "tools/sfxgen/catalogue.h"
#include "tools/sfxgen/style.h"
#include "tools/sfxgen/wav_file.h"

namespace sfxgen {

engine::Result<SfxgenSummary> GenerateSounds(const std::filesystem::path& outDir) {
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path dir = outDir / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return engine::Error{dir.string(), "", "could not create the output folder: " + ec.message()};

    SfxgenSummary summary;
    std::set<std::string> seen;
    for (const ClipDef& clip : Catalogue()) {
        // Checked before rendering, because a repeated name would overwrite the earlier clip's
        // file.
        if (!seen.insert(clip.name).second)
            return engine::Error{clip.name, "", "two clips share this name; give one of them another"};
        Buffer samples = clip.render();
        if (!clip.music) {
            // Room for the reverb tail before it is added; FinishEffect trims what stays quiet.
            samples.resize(samples.size() + SamplesFor(1.0f), 0.0f);
            Room(samples, clip.room > 0.0f ? clip.room : style::kRoomMix, false);
            RemoveRumbleAndFizz(samples);
            // Reverb and filtering both change the peak, so the level is set after them.
            Normalise(samples, style::kEffectPeak);
            FinishEffect(samples);
        }
        engine::Status written = WriteWav(dir / (clip.name + ".wav"), samples);
        if (!written) return written.error();
        ++summary.clips;
    }
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

}  // namespace sfxgen
