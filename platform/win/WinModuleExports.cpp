// The names a loaded module exports, read from its file's dynamic symbol table
// (what a module file lists as its exports). No library at hand reads it;
// the table is a few fixed records, read here with the system's <elf.h>.
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "WinModule.h"

namespace vplat {

namespace {

template <class T>
bool At(const std::string& file, size_t offset, T* out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(out, file.data() + offset, sizeof(T));
    return true;
}

}  // namespace

std::vector<std::string> Modules::ExportedNames(HMODULE module) {
    std::vector<std::string> names;
    const std::string path = ModulePosixPath(module);
    if (path.empty()) return names;
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr eh;
    if (!At(file, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh, strings;
        if (!At(file, eh.e_shoff + i * sizeof(Elf64_Shdr), &sh) || sh.sh_type != SHT_DYNSYM) continue;
        if (!At(file, eh.e_shoff + sh.sh_link * sizeof(Elf64_Shdr), &strings) || strings.sh_offset > file.size() ||
            file.size() - strings.sh_offset < strings.sh_size)
            return names;
        for (size_t k = 0; k * sizeof(Elf64_Sym) < sh.sh_size; ++k) {
            Elf64_Sym sym;
            if (!At(file, sh.sh_offset + k * sizeof(Elf64_Sym), &sym)) break;
            const bool defined = sym.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(sym.st_info) == STT_FUNC &&
                                 ELF64_ST_BIND(sym.st_info) != STB_LOCAL;
            if (!defined || sym.st_name >= strings.sh_size) continue;
            const char* name = file.data() + strings.sh_offset + sym.st_name;
            names.emplace_back(name, ::strnlen(name, strings.sh_size - sym.st_name));
        }
    }
    return names;
}

}  // namespace vplat
