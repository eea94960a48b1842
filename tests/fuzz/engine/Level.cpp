/*
 * Reads the input as a level's JSON and aborts if a slot listed in a stage cannot be found on the
 * level's grid.
 */
#include "engine/data/LevelData.h"
#include "host/assets/Fields.h"
#include "tests/fixtures/engine/EngineTest.h"

#include <cstdlib>

// A level is either refused, or has all its stage cells on its grid.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Testing::HostSession host;
    const Testing::EngineContent content(host);
    try {
        // Content and format errors count as refusals; an exception of another type escapes and
        // fails the run.
        const auto level = Host::FromContentJson<Vesk::Data::LevelData>({reinterpret_cast<const char*>(data), size});
        for (const Vesk::Data::StageData& stage : level.Stages()) {
            for (const Vesk::Data::SlotData& slot : stage.Slots()) {
                if (level.GetSlot(slot.Coords().x, slot.Coords().y) == nullptr) {
                    std::abort();
                }
            }
        }
    } catch (const Host::ContentError&) {
    } catch (const Support::FormatException&) {
    }
    return 0;
}
