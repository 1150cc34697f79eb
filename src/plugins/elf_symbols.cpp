// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/elf_symbols.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/translation.h"

namespace kestrovin {
namespace {

using Header = ElfW(Ehdr);
using Section = ElfW(Shdr);
using Symbol = ElfW(Sym);

constexpr unsigned char kClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
#elif defined(__mips__)
constexpr unsigned kMachine = EM_MIPS;
#elif defined(__loongarch__) && defined(EM_LOONGARCH)
constexpr unsigned kMachine = EM_LOONGARCH;
#else
constexpr unsigned kMachine = EM_NONE;  // not judged: the system's loader refuses a stranger itself
#endif

// The largest table read; the dynamic tables of real plug-ins are far smaller.
constexpr std::uint64_t kTableLimit = std::uint64_t{64} << 20;

// Reads `length` bytes at `offset` into `out`; false when they could not all be read.
using ReadAt = std::function<bool(std::uint64_t offset, void* out, std::size_t length)>;

// Whether `length` bytes at `offset` lie inside a file of `size` bytes (no overflow).
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return length <= size && offset <= size - length;
}

ExportSearch Refused(std::string why) { return {false, std::move(why)}; }

std::string Foreign(const std::string& what) { return Fill(Tr("Plugins", "не библиотека этой системы (%1)"), {what}); }

// Reads a table that lies inside the file and is no larger than the limit;
// returns why not, empty when `bytes` holds it.
std::string ReadTable(const ReadAt& read, std::uint64_t size, const Section& section, const std::string& name,
                      std::vector<unsigned char>& bytes) {
    if (!Inside(section.sh_offset, section.sh_size, size)) return Fill(Tr("Plugins", "%1 за концом файла"), {name});
    if (section.sh_size > kTableLimit) return Fill(Tr("Plugins", "%1 больше 64 МБ"), {name});
    bytes.resize(static_cast<std::size_t>(section.sh_size));
    if (!bytes.empty() && !read(section.sh_offset, bytes.data(), bytes.size())) return Tr("Plugins", "файл не читается");
    return {};
}

// Reads the file header and judges it a shared library of this system;
// returns why not, empty when `header` holds it.
std::string ReadLibraryHeader(const ReadAt& read, std::uint64_t size, Header& header) {
    unsigned char ident[EI_NIDENT]{};
    if (size < SELFMAG || !read(0, ident, SELFMAG) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return Tr("Plugins", "не библиотека (не файл ELF)");
    if (size < sizeof header) return Tr("Plugins", "заголовок ELF обрезан");
    if (!read(0, &header, sizeof header)) return Tr("Plugins", "файл не читается");
    if (header.e_ident[EI_CLASS] != kClass)
        return Foreign(header.e_ident[EI_CLASS] == ELFCLASS32   ? Tr("Plugins", "32-разрядная")
                       : header.e_ident[EI_CLASS] == ELFCLASS64 ? Tr("Plugins", "64-разрядная")
                                                                : Tr("Plugins", "неизвестный класс ELF"));
    if (header.e_ident[EI_DATA] != kByteOrder) return Foreign(Tr("Plugins", "другой порядок байтов"));
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT) return Foreign(Tr("Plugins", "другая версия ELF"));
    if (header.e_type != ET_DYN) return Tr("Plugins", "не разделяемая библиотека");
    if (kMachine != EM_NONE && header.e_machine != kMachine)
        return Foreign(Fill(Tr("Plugins", "процессор %1"), {std::to_string(header.e_machine)}));
    return {};
}

// Reads the section headers; returns why not, empty when `sections` holds them.
std::string ReadSectionHeaders(const ReadAt& read, std::uint64_t size, const Header& header,
                               std::vector<Section>& sections) {
    if (header.e_shoff == 0 || header.e_shnum == 0) return Tr("Plugins", "нет заголовков секций");
    if (header.e_shentsize != sizeof(Section)) return Tr("Plugins", "заголовки секций повреждены");
    const std::uint64_t count = header.e_shnum;  // at most 65535
    if (!Inside(header.e_shoff, count * sizeof(Section), size)) return Tr("Plugins", "заголовки секций за концом файла");
    sections.resize(static_cast<std::size_t>(count));
    if (!read(header.e_shoff, sections.data(), sections.size() * sizeof(Section))) return Tr("Plugins", "файл не читается");
    return {};
}

// Reads the dynamic symbol table and its names; returns why not, empty when
// `symbol_bytes` and `names` hold them.
std::string ReadDynamicSymbols(const ReadAt& read, std::uint64_t size, const std::vector<Section>& sections,
                               std::vector<unsigned char>& symbol_bytes, std::vector<unsigned char>& names) {
    const Section* symbols = nullptr;
    for (const Section& section : sections) {
        if (section.sh_type == SHT_DYNSYM) {
            symbols = &section;
            break;
        }
    }
    if (symbols == nullptr) return Tr("Plugins", "нет таблицы динамических символов");
    if (symbols->sh_entsize != sizeof(Symbol) || symbols->sh_size % sizeof(Symbol) != 0)
        return Tr("Plugins", "таблица динамических символов повреждена");
    if (symbols->sh_link >= sections.size() || sections[symbols->sh_link].sh_type != SHT_STRTAB)
        return Tr("Plugins", "нет таблицы имён динамических символов");
    if (std::string why = ReadTable(read, size, *symbols, Tr("Plugins", "таблица динамических символов"), symbol_bytes); !why.empty())
        return why;
    if (std::string why = ReadTable(read, size, sections[symbols->sh_link], Tr("Plugins", "таблица имён динамических символов"),
                                          names);
        !why.empty())
        return why;
    // Every name ends inside the table once its last byte ends one.
    if (names.empty() || names.back() != '\0') return Tr("Plugins", "таблица имён динамических символов повреждена");
    return {};
}

// Whether the symbols define `name` as a function others may call.
ExportSearch FindInSymbols(const std::vector<unsigned char>& symbol_bytes, const std::vector<unsigned char>& names,
                           std::string_view name) {
    ExportSearch search;
    for (std::size_t at = 0; at < symbol_bytes.size(); at += sizeof(Symbol)) {
        Symbol symbol{};
        std::memcpy(&symbol, symbol_bytes.data() + at, sizeof symbol);
        if (symbol.st_name >= names.size()) return Refused(Tr("Plugins", "имя символа за пределами таблицы имён"));
        // The info and visibility fields are packed alike in both classes.
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
        if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && (binding == STB_GLOBAL || binding == STB_WEAK) &&
            (visibility == STV_DEFAULT || visibility == STV_PROTECTED) && symbol.st_shndx != SHN_UNDEF &&
            std::string_view(reinterpret_cast<const char*>(names.data()) + symbol.st_name) == name)
            search.found = true;
    }
    return search;
}

ExportSearch Search(const ReadAt& read, std::uint64_t size, std::string_view name) {
    Header header{};
    if (std::string why = ReadLibraryHeader(read, size, header); !why.empty()) return Refused(std::move(why));
    std::vector<Section> sections;
    if (std::string why = ReadSectionHeaders(read, size, header, sections); !why.empty())
        return Refused(std::move(why));
    std::vector<unsigned char> symbol_bytes;
    std::vector<unsigned char> names;
    if (std::string why = ReadDynamicSymbols(read, size, sections, symbol_bytes, names); !why.empty())
        return Refused(std::move(why));
    return FindInSymbols(symbol_bytes, names, name);
}

}  // namespace

ExportSearch FindExportedFunction(int fd, std::string_view name) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        const std::string why = std::generic_category().message(errno);  // before a look-up can change errno
        return Refused(Fill(Tr("Plugins", "не открывается: %1"), {why}));
    }
    if (!S_ISREG(status.st_mode)) return Refused(Tr("Plugins", "не обычный файл"));
    const ReadAt read = [fd](std::uint64_t offset, void* out, std::size_t length) {
        auto* to = static_cast<unsigned char*>(out);
        while (length > 0) {
            const ssize_t got = pread(fd, to, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // an error, or the file became shorter
            to += got;
            offset += static_cast<std::uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    };
    return Search(read, static_cast<std::uint64_t>(status.st_size), name);
}

}  // namespace kestrovin
