// The stream the AI snapshot of a game in progress is written into and read
// back from. Mode 0 writes, mode 1 reads, any other mode only advances the
// position (sizing a snapshot without touching memory). The bytes live in
// the stream's own buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class AI_SNAPSHOT_STREAM {
public:
    static constexpr int32_t WRITE = 0;
    static constexpr int32_t READ = 1;
    static constexpr int32_t ADVANCE = 2;

    explicit AI_SNAPSHOT_STREAM(int32_t mode) : mode_(mode) {}

    int32_t Mode() const { return mode_; }
    // Starts reading (or writing again) from the first byte.
    void Rewind(int32_t mode) {
        mode_ = mode;
        position_ = 0;
    }
    // Writes, reads or skips the bytes; a read past the end leaves the
    // destination alone and marks the stream failed.
    void Stream(void* bytes, size_t count) {
        if (mode_ == WRITE) {
            if (position_ + count > buffer_.size()) buffer_.resize(position_ + count);
            std::memcpy(buffer_.data() + position_, bytes, count);
        } else if (mode_ == READ) {
            if (position_ + count > buffer_.size()) {
                failed_ = true;
                position_ = buffer_.size();
                return;
            }
            std::memcpy(bytes, buffer_.data() + position_, count);
        }
        position_ += count;
    }
    template <class VALUE>
    void Value(VALUE* value) {
        Stream(value, sizeof(VALUE));
    }
    size_t Position() const { return position_; }
    size_t Size() const { return buffer_.size(); }
    bool Failed() const { return failed_; }

private:
    std::vector<uint8_t> buffer_;
    size_t position_ = 0;
    int32_t mode_;
    bool failed_ = false;
};
