#pragma once
// A message body that sends a byte range of an open file in chunks read as
// the socket takes them, so a large file or a slow reader costs one buffer,
// not the file. Beast's own file_body has no offset, which ranges need.
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

#include <unistd.h>

namespace corvanta::mirror {

// An owned file descriptor.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& o) noexcept
    {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~FileHandle() { reset(); }
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct FileRangeBody {
    struct value_type {
        FileHandle file;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    static std::uint64_t size(const value_type& body) { return body.length; }

    class writer {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(boost::beast::http::header<isRequest, Fields>&, value_type& body) : body_(body)
        {
        }

        void init(boost::beast::error_code& ec) { ec = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec)
        {
            ec = {};
            if (done_ >= body_.length) return boost::none;
            if (!buffer_) buffer_ = std::make_unique<char[]>(kChunk);
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, body_.length - done_));
            ssize_t n;
            do {
                n = ::pread(body_.file.get(), buffer_.get(), want, static_cast<off_t>(body_.offset + done_));
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                ec = boost::beast::error_code(errno, boost::system::system_category());
                return boost::none;
            }
            if (n == 0) {
                // The file shrank under us: the promised length cannot be met.
                ec = boost::beast::error_code(EIO, boost::system::system_category());
                return boost::none;
            }
            done_ += static_cast<std::uint64_t>(n);
            return std::pair{const_buffers_type(buffer_.get(), static_cast<std::size_t>(n)),
                             done_ < body_.length};
        }

    private:
        static constexpr std::size_t kChunk = 64 * 1024;
        value_type& body_;
        std::uint64_t done_ = 0;
        std::unique_ptr<char[]> buffer_;
    };
};

} // namespace corvanta::mirror
