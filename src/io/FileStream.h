// A byte stream over a disk file: one position shared by reading and writing, and the
// condition flags of a standard file stream (end-of-file, failed, bad).
#pragma once

#include "io/IIoStream.h"

#include <fstream>
#include <ios>
#include <string>

namespace QvIO::Core {

class FileStream : public IIoStream {
public:
    enum Access { READ = 1, WRITE = 2 };
    // The open mode for a stream kind (READ, WRITE or both) and the OpenOption bits.
    static std::ios_base::openmode modeFor(int access, int options);

    FileStream();
    ~FileStream() override;

    // Closes what was open, then opens the file. Allowed modes besides ate: in, out,
    // out|trunc, out|app, in|out, in|out|trunc, in|out|app; every other one fails. A name
    // that exists but is no regular file (a pipe, a device, a directory) fails at once.
    virtual bool open(const std::u16string& path, std::ios_base::openmode mode);

    bool close() override;
    bool isClosed() override;
    bool hasRemaining() override;
    // Also clears the end-of-file condition, so a stream that peeked at its end reads again.
    // Positions past 2 GiB - 1, which tell() could not report, are refused.
    bool seek(uint32_t position) override;
    // Past 2 GiB - 1 (reached by reading or writing on) the position reads as 2 GiB - 1.
    int32_t tell() override;
    // The length measured at open; measured anew at each call when the stream can write.
    // 0xFFFFFFFF for 4 GiB and more, so reading ends there.
    uint32_t length() override;
    // Reading streams: length() - tell(); write-only streams: 0xFFFFFFFF (unbounded).
    uint32_t remaining() override;
    int peek() override;
    std::vector<uint8_t> read(uint32_t count) override;
    uint32_t read(void* buffer, uint32_t count) override;
    int readByte() override;
    std::vector<uint8_t> readAll() override;

    uint32_t write(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t count) override;
    uint32_t write(const std::vector<uint8_t>& bytes, uint32_t count) override;
    uint32_t write(const std::vector<uint8_t>& bytes) override;
    uint32_t write(const void* buffer, uint32_t count) override;
    bool writeByte(int value) override;
    // False when the bytes could not be pushed; the stream is then bad.
    bool flush() override;

private:
    int64_t position();
    int64_t measureLength();
    bool prepareWrite();
    bool readable() const { return (mode_ & std::ios_base::in) != 0; }
    bool writable() const { return (mode_ & (std::ios_base::out | std::ios_base::app)) != 0; }

    std::fstream file_;
    std::ios_base::openmode mode_ = std::ios_base::openmode();
    int64_t lengthAtOpen_ = 0;
};

} // namespace QvIO::Core
