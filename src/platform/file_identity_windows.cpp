#include <windows.h>

#include <io.h>

#include <cstring>

#include "platform/file_identity.h"

namespace skytrawl {

FileIdentity identify_open_handle(void* handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return FileIdentity{};
    FileIdentity identity{};
    const DWORD type = GetFileType(handle);
    identity.character_device = type == FILE_TYPE_CHAR;
    if (type != FILE_TYPE_DISK) return identity;
    FILE_ID_INFO id_info;
    FILE_BASIC_INFO basic;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id_info, sizeof id_info) &&
        GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        uint64_t halves[2];
        std::memcpy(halves, id_info.FileId.Identifier, sizeof halves);
        identity.device = id_info.VolumeSerialNumber;
        identity.inode = halves[0] ^ halves[1];
        identity.regular = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } else if (GetFileInformationByHandle(handle, &information)) {
        identity.device = information.dwVolumeSerialNumber;
        identity.inode =
            (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        identity.regular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } else {
        return identity;
    }
    identity.known = identity.inode != 0;
    // Wine knows no volume of a standard stream a Unix shell redirected: the file
    // index alone then tells the file.
    identity.device_known = identity.device != 0;
    return identity;
}

FileIdentity identify_open_file(int32_t fd) {
    if (fd < 0) return FileIdentity{};
    return identify_open_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

}  // namespace skytrawl
