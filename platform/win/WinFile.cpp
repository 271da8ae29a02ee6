/*
 * Carries out Windows file calls with POSIX and std::filesystem. Each wide path goes through
 * ToPosixPath first, and failures record a Windows error code with SetLastError. Attributes only
 * tell folders apart from everything else. Temporary names come either from the caller's number or
 * from a newly created file with a unique name, and moves use rename.
 */
#include "WinFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>

#include "HostFiles.h"
#include "HostText.h"

namespace {

constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorFileExists = 80;
constexpr DWORD kErrorBufferOverflow = 111;

}  // namespace

DWORD GetFileAttributesW(LPCWSTR fileName) {
    if (!fileName || !*fileName) return INVALID_FILE_ATTRIBUTES;
    std::error_code ec;
    const std::filesystem::path path(vplat::ToPosixPath(fileName));
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return INVALID_FILE_ATTRIBUTES;
    return std::filesystem::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
    if (!pathName || !tempFileName) return 0;
    std::wstring folder = pathName;
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    std::wstring pre = prefix ? std::wstring(prefix).substr(0, 3) : std::wstring();
    std::wstring name;
    // Only the low 16 bits make up the name, in upper-case hex: 0x12345 becomes "2345", as in
    // "<folder>\\tmp2345.TMP".
    UINT number = unique & 0xFFFF;
    if (unique != 0) {
        wchar_t hex[8];
        std::swprintf(hex, 8, L"%X", number);
        name = folder + pre + hex + L".TMP";
    } else {
        // A new file: its number is the part the platform makes unique.
        std::string made;
        int fd = vplat::CreateUniqueFile(vplat::ToPosixPath(folder + pre), ".TMP", &made);
        if (fd < 0) {
            SetLastError(kErrorAccessDenied);
            return 0;
        }
        ::close(fd);
        name = vplat::ToWindowsPath(made);
        // The return value for a created file is fixed at 1, not the number in its name.
        number = 1;
    }
    if (name.size() >= MAX_PATH) {
        // A created file whose path is too long is removed again, so the failure leaves no file
        // behind.
        if (unique == 0) std::remove(vplat::ToPosixPath(name).c_str());
        SetLastError(kErrorBufferOverflow);
        return 0;
    }
    std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR replacement, DWORD flags) {
    if (!existing || !replacement) return FALSE;
    const std::string from = vplat::ToPosixPath(existing), to = vplat::ToPosixPath(replacement);
    struct stat st {};
    // lstat also sees a dangling link, so even a link to nothing blocks the move without
    // MOVEFILE_REPLACE_EXISTING.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &st) == 0) {
        SetLastError(kErrorFileExists);
        return FALSE;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // After a failed rename, the error is "not found" only when the source is missing; any
        // other cause reports access denied.
        SetLastError(::lstat(from.c_str(), &st) == 0 ? kErrorAccessDenied : kErrorFileNotFound);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    if (!fileName) return FALSE;
    if (::unlink(vplat::ToPosixPath(fileName).c_str()) != 0) {
        // Every unlink failure is reported as "not found".
        SetLastError(kErrorFileNotFound);
        return FALSE;
    }
    return TRUE;
}
