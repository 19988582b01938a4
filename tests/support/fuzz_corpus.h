// The committed seed folders of the fuzz targets, tests/fuzz/corpus/<reader>/,
// as the seed tests write and check them. A seed test makes its seeds with
// the fixtures of its folder; with SVT_WRITE_FUZZ_SEEDS=1 in the environment
// it writes them again instead of checking them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace fuzzcorpus {

inline std::filesystem::path CorpusDir(const std::string& reader) {
    return std::filesystem::path(SVT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / reader;
}

inline bool WriteRequested() {
    const char* write = std::getenv("SVT_WRITE_FUZZ_SEEDS");
    return write && *write == '1';
}

// Empties the readers' folders; seeds are then added with Write.
inline void ClearFolders(std::initializer_list<const char*> readers) {
    for (const char* reader : readers) {
        std::filesystem::remove_all(CorpusDir(reader));
        std::filesystem::create_directories(CorpusDir(reader));
    }
}

inline void Write(const std::string& reader, const std::string& name, const std::string& bytes) {
    std::ofstream out(CorpusDir(reader) / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files committed in the readers' folders.
inline size_t CountFiles(std::initializer_list<const char*> readers) {
    size_t count = 0;
    for (const char* reader : readers) {
        if (!std::filesystem::is_directory(CorpusDir(reader))) continue;
        for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(reader))) {
            (void)entry;
            ++count;
        }
    }
    return count;
}

}  // namespace fuzzcorpus
