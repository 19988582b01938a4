// Disk texts of the disk screens (see hdd_texts.h).
#include "hdd_texts.h"

#include <iterator>

#include "text_helpers.h"

// Each formatter reduces a disk row to a code, and LookupTypeText finds the caption for that code
// in one of the key tables. The type text also needs HddIdOf, because eSATA disks are told by id
// and not by type code.
constexpr char kSection[] = "diskmanager";

namespace {

constexpr int kFirstEsataId = 8;
constexpr int kFirstNetId = 16;

constexpr TypeTextRow kStateRows[] = {{"normal", 0},   {"unformatted", 1}, {"abnormal", 2}, {"smartfailed", 3},
                                      {"mismatch", 4}, {"idle", 5},        {"notOnline", 6}};
constexpr TypeTextRow kTypeRows[] = {
    {"type_local", HDD_TYPE_LOCAL}, {"type_nfs", HDD_TYPE_NFS}, {"type_iscsi", HDD_TYPE_ISCSI}};
constexpr TypeTextRow kPropertyRows[] = {{"redundancy", 0}, {"readonly", 1}, {"readwrite", 2}};

}  // namespace

// Bus 4, number 1 gives 2 * 4 + 1 = 9, an eSATA id.
int HddIdOf(const HddInfo& row) { return 2 * static_cast<int>(row.bus) + static_cast<int>(row.number); }

void FormatHddPropertyText(char* out, size_t size, HddInfo row) {
    // Redundancy is tested first, so a row with both flags set reads "redundancy".
    const int which = row.redundancy ? 0 : row.readOnly ? 1 : 2;
    LookupTypeText(kSection, kPropertyRows, static_cast<int>(std::size(kPropertyRows)), which, out, size);
}

void FormatHddTypeText(char* out, size_t size, HddInfo row) {
    const int id = HddIdOf(row);
    // Tested before the type code; otherwise an eSATA disk carrying a listed type code would get
    // that code's caption.
    if (id >= kFirstEsataId && id < kFirstNetId) {
        static constexpr TypeTextRow kEsata[] = {{"type_esata", 0}};
        LookupTypeText(kSection, kEsata, 1, 0, out, size);
        return;
    }
    LookupTypeText(kSection, kTypeRows, static_cast<int>(std::size(kTypeRows)), static_cast<int>(row.type), out, size);
}

void FormatHddStateText(char* out, size_t size, HddInfo row) {
    LookupTypeText(kSection, kStateRows, static_cast<int>(std::size(kStateRows)), static_cast<int>(row.state), out, size);
}
