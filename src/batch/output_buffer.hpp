#pragma once
// The bytes the plain-text mode has made and not yet written out. Rows are
// written into it in place: a writer asks for room for the most it may
// write, writes there, and says where it ended, so that a field's digits go
// straight to where they stay. Growing is rare (the run writes the buffer out
// once it holds a block), so the common write is a bounds check and a copy.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace batch {

class output_buffer {
public:
    output_buffer() = default;
    explicit output_buffer(std::size_t capacity) { grow(capacity); }

    // Room for `count` more bytes, at the end of what is there; `written`
    // then says how many were used.
    char* room(std::size_t count) {
        if (capacity_ - size_ < count || capacity_ == 0) grow(size_ + count);
        return bytes_.get() + size_;
    }
    void written(std::size_t count) { size_ += count; }
    // The same for a writer that kept its own pointer: where it stopped.
    void written_to(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }

    void append(std::string_view text) {
        if (text.empty()) return;  // its data may be null, which memcpy takes from no one
        std::memcpy(room(text.size()), text.data(), text.size());
        size_ += text.size();
    }
    void append(std::size_t count, char c) {
        std::memset(room(count), c, count);
        size_ += count;
    }
    void push_back(char c) {
        *room(1) = c;
        ++size_;
    }
    output_buffer& operator+=(std::string_view text) {
        append(text);
        return *this;
    }
    output_buffer& operator+=(char c) {
        push_back(c);
        return *this;
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::string_view view() const { return {bytes_.get(), size_}; }
    [[nodiscard]] char back() const { return bytes_[size_ - 1]; }
    void clear() { size_ = 0; }

private:
    void grow(std::size_t least) {
        std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
        while (capacity < least) capacity *= 2;
        std::unique_ptr<char[]> bytes(new char[capacity]);  // left unset: written before it is read
        if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace batch
