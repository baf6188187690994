#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace quorbel {

// Output of a piece that is cut long before its turn to be written comes (a
// whole compressed file, cut while the file before it is), kept in a file
// without a name in the folder for temporary files rather than in memory,
// so that the core that cuts it need not wait.
class TPieceSpill {
public:
    TPieceSpill() = default;
    ~TPieceSpill();
    TPieceSpill(TPieceSpill&& other) noexcept;
    TPieceSpill& operator=(TPieceSpill&&) = delete;

    // Keeps `bytes` behind those kept; false where the folder takes no
    // more, with what was kept before still kept.
    bool Add(std::string_view bytes);
    // Hands what is kept to `write`, in order and in pieces, and forgets it.
    void Pass(const std::function<void(std::string_view)>& write);
    void Clear();

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace quorbel
