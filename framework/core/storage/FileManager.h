#pragma once

#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "support/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::IO {

/// An asset that is open for reading.
class ReadHandler {
public:
    explicit ReadHandler(std::unique_ptr<Stream> stream) : m_stream(std::move(stream)), m_reader(*m_stream) {}

    [[nodiscard]] Stream& GetStream() { return *m_stream; }
    [[nodiscard]] IReader& Reader() { return m_reader; }
    void Close() { m_stream->Close(); }

private:
    std::unique_ptr<Stream> m_stream;
    SystemBinaryReader m_reader;
};

/// An asset that is open for writing.
class WriteHandler {
public:
    explicit WriteHandler(std::unique_ptr<Stream> stream) : m_stream(std::move(stream)), m_writer(*m_stream) {}
    /// Closes the stream, unless an exception has cut the writing short. A failure is logged.
    ~WriteHandler();

    [[nodiscard]] Stream& GetStream() { return *m_stream; }
    [[nodiscard]] IWriter& Writer() { return m_writer; }
    void CloseStream() { m_stream->Close(); }

private:
    std::unique_ptr<Stream> m_stream;
    SystemBinaryWriter m_writer;
    int m_exceptionsAtStart = std::uncaught_exceptions();
};

/// Opens binary assets by name. Failures throw.
class IFileManager : public virtual Support::Object {
public:
    [[nodiscard]] virtual ReadHandler Read(const std::string& asset) = 0;
    [[nodiscard]] virtual WriteHandler Write(const std::string& asset) = 0;
};

/// Reads packaged content by resource path, from a .bytes, .txt or .json file. It cannot write.
class HostFileManager : public IFileManager {
public:
    [[nodiscard]] ReadHandler Read(const std::string& asset) override;
    [[nodiscard]] WriteHandler Write(const std::string& asset) override;
};

/// Takes asset names as file paths. A file is replaced when its handler is closed.
class StandaloneFileManager : public IFileManager {
public:
    [[nodiscard]] ReadHandler Read(const std::string& asset) override;
    [[nodiscard]] WriteHandler Write(const std::string& asset) override;
};

/// Places the assets of another manager under a path. A name that would leave it throws `ArgumentException`.
class FileManagerWrapper : public IFileManager {
public:
    /// With `format`, the name goes where the path holds "{0}".
    FileManagerWrapper(std::shared_ptr<IFileManager> manager, std::string path, bool format = false)
        : m_manager(std::move(manager)), m_path(std::move(path)), m_format(format) {}

    [[nodiscard]] ReadHandler Read(const std::string& asset) override { return m_manager->Read(PathOf(asset)); }
    [[nodiscard]] WriteHandler Write(const std::string& asset) override { return m_manager->Write(PathOf(asset)); }

private:
    [[nodiscard]] std::string PathOf(const std::string& asset) const;

    std::shared_ptr<IFileManager> m_manager;
    std::string m_path;
    bool m_format;
};

/// Records the names that are opened through another manager.
class FileManagerObserver : public IFileManager {
public:
    explicit FileManagerObserver(std::shared_ptr<IFileManager> manager) : m_manager(std::move(manager)) {}

    std::vector<std::string> ReadFiles;
    std::vector<std::string> WriteFiles;

    [[nodiscard]] ReadHandler Read(const std::string& asset) override;
    [[nodiscard]] WriteHandler Write(const std::string& asset) override;
    void Clear();

private:
    std::shared_ptr<IFileManager> m_manager;
};

} // namespace Orvane::IO
