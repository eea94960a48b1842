#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

/// Feeds every file of a folder to the fuzz target that it is linked with. An empty corpus is a failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER\n";
        return 2;
    }
    // A target keeps what it plays on for the life of the process, as a fuzzer runs it, and never lets it go: the
    // folders that it makes are made in one of the player's own, which the player removes.
    std::string temporary = (std::filesystem::temp_directory_path() / "match3-corpus-XXXXXX").string();
    if (mkdtemp(temporary.data()) == nullptr || setenv("TMPDIR", temporary.c_str(), 1) != 0) {
        std::cerr << "cannot make a folder for the target's files in " << temporary << '\n';
        return 2;
    }
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::cout << entry.path().filename().string() << std::endl;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++played;
    }
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
    return played > 0 ? 0 : 1;
}
