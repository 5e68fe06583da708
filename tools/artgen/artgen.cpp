/*
 * Draws each catalogue entry on a canvas of its own and writes it to the sprites folder, stopping
 * at the first error and leaving the sprites already written in place.
 */
#include "tools/artgen/artgen.h"

#include <chrono>
#include <set>
#include <system_error>

#include "tools/artgen/catalogue.h"

namespace artgen {

engine::Result<ArtgenSummary> GenerateSprites(const std::filesystem::path& outDir) {
    // The clock feeds only the reported duration, never the drawing, so it cannot change the
    // output.
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path dir = outDir / "sprites";
    std::error_code ec;
    // A folder that already exists is not an error, so the generator can run again over earlier
    // output.
    std::filesystem::create_directories(dir, ec);
    if (ec) return engine::Error{dir.string(), "", "could not create the output folder: " + ec.message()};

    ArtgenSummary summary;
    std::set<std::string> seen;
    for (const SpriteDef& def : Catalogue()) {
        // Two generators writing one name would silently keep only the second picture.
        if (!seen.insert(def.name).second)
            return engine::Error{def.name, "", "two sprites share this name; give one of them another"};
        Canvas canvas(def.width, def.height, def.supersample);
        def.draw(canvas);
        engine::Status written = WriteSprite(dir, def.name, canvas.Resolve(), def.meta);
        if (!written) return written.error();
        ++summary.sprites;
    }
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

}  // namespace artgen
