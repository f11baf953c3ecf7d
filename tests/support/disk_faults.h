#pragma once
// Disk faults for tests, through SQLite's file layer: every database file opened while a
// DiskFaults object lives goes through a shim that can make writes fail as on a full disk, or
// open files read-only as SQLite does when it may not write them (also for the superuser).
// Whole files the program writes itself (printed PDFs, exports, copies) meet the full disk
// through the write seam of platform/sys/replace_file.h.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sys/replace_file.h"

namespace kvtest {

class DiskFaults {
  public:
    // Registers the shim as the default file layer; the destructor puts the real one back.
    DiskFaults() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "kv-disk-faults";
        shim_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        shim_.pAppData = this;
        shim_.xOpen = &DiskFaults::Open;
        Methods();
        sqlite3_vfs_register(&shim_, 1);
        previousWriteFault_ = kv::sys::SetWriteFault([this](const std::string& path) {
            if (!Matches(path, full_)) return 0;
            ++refusedWrites;
            return ENOSPC;
        });
    }
    ~DiskFaults() {
        kv::sys::SetWriteFault(std::move(previousWriteFault_));
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&shim_);
    }
    DiskFaults(const DiskFaults&) = delete;
    DiskFaults& operator=(const DiskFaults&) = delete;

    // From now on every write to a file whose path contains part fails as on a full disk
    // (SQLite's own files beside it, such as journals, included; a whole file written beside
    // its target, by the target's path).
    void FillDisk(const std::string& part) {
        full_ = part;
        growthOnly_ = false;
    }
    // As a real full disk: from now on a file whose path contains part cannot grow (a write past
    // its end fails), while writes over its own bytes go through.
    void FillDiskForNewBlocks(const std::string& part) {
        full_ = part;
        growthOnly_ = true;
    }
    void FreeDisk() { full_.clear(); }
    // Files whose path ends with name open read-only from now on (the temporaries made beside
    // such a file stay writable, as on a disk where only that file is read-only).
    void MakeReadOnly(const std::string& name) { readOnly_ = name; }
    // Writes refused so far.
    int refusedWrites = 0;

  private:
    struct File {
        sqlite3_file base;
        DiskFaults* faults;
        std::string* path;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static bool Matches(const std::string& path, const std::string& part) {
        return !part.empty() && path.find(part) != std::string::npos;
    }
    static bool EndsWith(const std::string& path, const std::string& name) {
        return !name.empty() && path.size() >= name.size() &&
               path.compare(path.size() - name.size(), name.size(), name) == 0;
    }
    bool Full(File& f) const {
        if (!Matches(*f.path, full_)) return false;
        ++const_cast<DiskFaults*>(this)->refusedWrites;
        return true;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<DiskFaults*>(vfs->pAppData);
        File& f = Of(file);
        f.faults = self;
        f.path = new std::string(name ? name : "");
        if (EndsWith(*f.path, self->readOnly_) && (flags & SQLITE_OPEN_READWRITE)) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self->real_->xOpen(self->real_, name, f.real(), flags, outFlags);
        f.base.pMethods = f.real()->pMethods ? &self->methods_ : nullptr;
        if (!f.base.pMethods) delete f.path;
        return rc;
    }

    static int Close(sqlite3_file* file) {
        File& f = Of(file);
        const int rc = f.real()->pMethods->xClose(f.real());
        delete f.path;
        return rc;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File& f = Of(file);
        sqlite3_int64 size = 0;
        const bool grows = !f.faults->growthOnly_ ||
                           f.real()->pMethods->xFileSize(f.real(), &size) != SQLITE_OK ||
                           offset + amount > size;
        if (grows && f.faults->Full(f)) return SQLITE_FULL;
        return f.real()->pMethods->xWrite(f.real(), data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File& f = Of(file);
        if (!f.faults->growthOnly_ && f.faults->Full(f)) return SQLITE_FULL;
        return f.real()->pMethods->xTruncate(f.real(), size);
    }

    // The shim's methods: writes may fail, the rest is passed on to the real file.
    void Methods() {
        methods_.iVersion = 3;
        methods_.xClose = &Close;
        methods_.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return Of(f).real()->pMethods->xRead(Of(f).real(), d, n, o);
        };
        methods_.xWrite = &Write;
        methods_.xTruncate = &Truncate;
        methods_.xSync = [](sqlite3_file* f, int flags) {
            return Of(f).real()->pMethods->xSync(Of(f).real(), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Of(f).real()->pMethods->xFileSize(Of(f).real(), size);
        };
        methods_.xLock = [](sqlite3_file* f, int lock) {
            return Of(f).real()->pMethods->xLock(Of(f).real(), lock);
        };
        methods_.xUnlock = [](sqlite3_file* f, int lock) {
            return Of(f).real()->pMethods->xUnlock(Of(f).real(), lock);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Of(f).real()->pMethods->xCheckReservedLock(Of(f).real(), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Of(f).real()->pMethods->xFileControl(Of(f).real(), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return Of(f).real()->pMethods->xSectorSize(Of(f).real());
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f).real()->pMethods->xDeviceCharacteristics(Of(f).real());
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return Of(f).real()->pMethods->xShmMap(Of(f).real(), page, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Of(f).real()->pMethods->xShmLock(Of(f).real(), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) {
            Of(f).real()->pMethods->xShmBarrier(Of(f).real());
        };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Of(f).real()->pMethods->xShmUnmap(Of(f).real(), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Of(f).real()->pMethods->xFetch(Of(f).real(), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Of(f).real()->pMethods->xUnfetch(Of(f).real(), o, p);
        };
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
    sqlite3_io_methods methods_{};
    std::string full_;
    bool growthOnly_ = false;
    std::string readOnly_;
    kv::sys::WriteFault previousWriteFault_;
};

}  // namespace kvtest
