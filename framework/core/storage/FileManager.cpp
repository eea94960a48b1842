/*
 * Opens assets as in-memory streams, so no file stays open while a handler is in use. Reading
 * loads the whole file at once; writing gathers bytes and puts them on disk when the stream
 * closes. The wrapper and the observer only adjust or record the name before passing the call to
 * the manager they hold.
 */
#include "framework/core/storage/FileManager.h"

#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "host/Console.h"
#include "host/assets/Resources.h"
#include "support/Files.h"
#include "support/Format.h"

namespace Orvane::IO {
namespace {

/// Collects a file's new content, so that the old one stays whole until the new one is.
class FileReplacingStream : public MemoryStream {
public:
    explicit FileReplacingStream(std::string path) : m_path(std::move(path)) {}

    void Close() override {
        MemoryStream::Close();
        // The flag is set before the write, so a second Close does nothing, even when the first
        // one threw. The destructor of WriteHandler relies on this after an explicit CloseStream.
        if (!std::exchange(m_written, true)) {
            FileUtils::WriteAllBytes(m_path, Data());
        }
    }

private:
    std::string m_path;
    bool m_written = false;
};

ReadHandler OpenFile(const std::string& path) {
    FileUtils::CheckLocalPath(path);
    return ReadHandler(std::make_unique<MemoryStream>(FileUtils::ReadAllBytes(path)));
}

} // namespace

WriteHandler::~WriteHandler() {
    // Comparing with the count at construction, not with zero, lets a handler created during
    // another exception's unwinding still save: 1 at the start and 1 now means that its own
    // writing ended normally.
    if (std::uncaught_exceptions() == m_exceptionsAtStart) {
        Host::LogExceptions("WriteHandler", [this] { CloseStream(); });
    }
}

ReadHandler HostFileManager::Read(const std::string& asset) {
    for (const char* extension : {".bytes", ".txt", ".json"}) {
        if (const auto file = Host::GetResources().FindFile(asset + extension)) {
            return OpenFile(*file);
        }
    }
    throw Support::IOException("file doesn't exist: " + asset);
}

WriteHandler HostFileManager::Write(const std::string&) {
    throw Support::NotSupportedException("You can't write on host");
}

ReadHandler StandaloneFileManager::Read(const std::string& asset) {
    return OpenFile(asset);
}

WriteHandler StandaloneFileManager::Write(const std::string& asset) {
    FileUtils::CheckWritablePath(asset);
    // A bare name such as "a.bin" has an empty parent path, so it is made absolute first.
    FileUtils::CreateDirectory(std::filesystem::absolute(asset).parent_path());
    return WriteHandler(std::make_unique<FileReplacingStream>(asset));
}

std::string FileManagerWrapper::PathOf(const std::string& asset) const {
    if (!Support::StaysInsideFolder(asset)) {
        throw Support::ArgumentException("The asset name leaves its folder: " + asset);
    }
    return m_format ? Support::Format(m_path, asset) : PathsManager::Combine(m_path, asset);
}

ReadHandler FileManagerObserver::Read(const std::string& asset) {
    // Noted before the call, so names that fail to open are recorded too.
    ReadFiles.push_back(asset);
    return m_manager->Read(asset);
}

WriteHandler FileManagerObserver::Write(const std::string& asset) {
    WriteFiles.push_back(asset);
    return m_manager->Write(asset);
}

void FileManagerObserver::Clear() {
    ReadFiles.clear();
    WriteFiles.clear();
}

} // namespace Orvane::IO
