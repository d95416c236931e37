#pragma once

#include <cstddef>
#include <new>

// Sanitizer builds hand every block straight back, so that they still see a
// use after free.
#if defined(__SANITIZE_ADDRESS__)
#define K4_BLOCK_CACHE_KEEPS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define K4_BLOCK_CACHE_KEEPS 0
#endif
#endif
#ifndef K4_BLOCK_CACHE_KEEPS
#define K4_BLOCK_CACHE_KEEPS 1
#endif

// A per-thread stack of freed memory blocks of one size, for the small model
// objects a document holds by the thousand (measured points): the next load
// takes their blocks back without going through the general allocator, which
// after the close of a large document has to sort thousands of freed chunks
// first. At most `KeptBytes` of blocks stay cached per thread; the rest go
// back at once, and a thread's cache goes back when the thread ends. A block
// freed by another thread than the one that took it joins the freeing
// thread's cache: all blocks have the same size.
template <std::size_t Size, std::size_t KeptBytes = std::size_t(1) << 20> class CBBlockCache {
public:
    static constexpr std::size_t KEPT = K4_BLOCK_CACHE_KEEPS ? KeptBytes / Size : 0;

    static void* Take(const std::nothrow_t& tag) noexcept
    {
        Stack& stack = Blocks();
        if (Node* node = stack.top) {
            stack.top = node->next;
            --stack.count;
            return node;
        }
        return ::operator new(Size, tag);
    }

    static void* Take()
    {
        void* block = Take(std::nothrow);
        if (!block)
            throw std::bad_alloc();
        return block;
    }

    static void Give(void* block) noexcept
    {
        if (!block)
            return;
        Stack& stack = Blocks();
        if (stack.closed || stack.count >= KEPT) {
            ::operator delete(block);
            return;
        }
        ArmCloser();
        Node* node = static_cast<Node*>(block);
        node->next = stack.top;
        stack.top = node;
        ++stack.count;
    }

    // Blocks the calling thread holds for the next Take.
    static std::size_t Cached() noexcept { return Blocks().count; }

private:
    struct Node {
        Node* next;
    };
    static_assert(Size >= sizeof(Node), "a cached block holds the link to the next one");

    // Plain data without a destructor, so that a block freed late in the
    // thread's end (by an object destroyed after the closer) still finds it.
    struct Stack {
        Node* top;
        std::size_t count;
        bool closed;
    };

    static Stack& Blocks() noexcept
    {
        thread_local Stack stack { nullptr, 0, false };
        return stack;
    }

    // Gives the cached blocks back as the thread ends; blocks freed after
    // that go back at once.
    struct Closer {
        ~Closer()
        {
            Stack& stack = Blocks();
            stack.closed = true;
            while (Node* node = stack.top) {
                stack.top = node->next;
                ::operator delete(node);
            }
            stack.count = 0;
        }
    };

    static void ArmCloser() noexcept
    {
        thread_local Closer closer;
        (void)closer;
    }
};
