// The blob stream: a growable byte buffer with a read/write pointer.
#pragma once

#include "sqstdio.h"

namespace QvSqStd {

class StdBlob : public SQStream {
public:
    // Check good() afterwards: the buffer may fail to be allocated.
    explicit StdBlob(SQInteger size);
    ~StdBlob() override;
    StdBlob(const StdBlob&) = delete;
    StdBlob& operator=(const StdBlob&) = delete;

    bool good() const { return m_good; }
    // Sets the length to `size`, keeping the content that fits and zeroing what is added.
    bool resize(SQInteger size);
    unsigned char* data() { return m_buf; }

    SQInteger Read(void* buffer, SQInteger size) override;
    SQInteger Write(void* buffer, SQInteger size) override;
    SQInteger Flush() override { return 0; }
    SQInteger Tell() override { return m_ptr; }
    SQInteger Len() override { return m_size; }
    SQInteger Seek(SQInteger offset, SQInteger origin) override;
    bool IsValid() override { return m_good; }
    bool EOS() override { return m_ptr >= m_size; }

private:
    bool reserve(SQInteger capacity);

    unsigned char* m_buf = nullptr;
    SQInteger m_size = 0;
    SQInteger m_capacity = 0;
    SQInteger m_ptr = 0;
    bool m_good = true;
};

} // namespace QvSqStd
