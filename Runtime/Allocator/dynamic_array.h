#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

// The engine's growable array: data pointer, memory label, size and capacity. The capacity's high bit is set while
// the array does not own its storage (assign_external); such storage is neither freed nor destroyed by the array,
// and the first growth copies the elements into storage of its own.
//
// Note there is deliberately no constructor taking only a count: dynamic_array<int>(5) would read as a label.
template<typename T, size_t Align = (alignof(T) > kDefaultMemoryAlignment ? alignof(T) : kDefaultMemoryAlignment)>
class dynamic_array
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef T& reference;
    typedef const T& const_reference;
    typedef std::reverse_iterator<iterator> reverse_iterator;
    typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    // Constant-initialised, so a static array is usable from any static initialiser.
    constexpr dynamic_array() : m_Data(nullptr), m_Label(kMemDynamicArray), m_Size(0), m_Capacity(0) {}
    constexpr explicit dynamic_array(MemoryLabel label) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
        resize_initialized(count, value);
    }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
        assign(values.begin(), values.end());
    }
    template<typename It, typename = typename std::iterator_traits<It>::iterator_category>
    dynamic_array(It first, It last, MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
        assign(first, last);
    }
    dynamic_array(const dynamic_array& other) : m_Data(nullptr), m_Label(other.m_Label), m_Size(0), m_Capacity(0)
    {
        assign(other.begin(), other.end());
    }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { clear_dealloc(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            clear_dealloc();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }
    dynamic_array& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    // Size and storage
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }
    // Only meaningful before the array has storage of its own; later blocks use the new label.
    void set_memory_label(MemoryLabel label) { m_Label = label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    const_iterator cbegin() const { return m_Data; }
    const_iterator cend() const { return m_Data + m_Size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    // Growth
    void reserve(size_t count)
    {
        if (count > capacity())
            reallocate(count);
    }

    void shrink_to_fit()
    {
        if (owns_data() && capacity() > m_Size)
        {
            if (m_Size == 0)
                clear_dealloc();
            else
                reallocate(m_Size);
        }
    }

    void push_back(const T& value)
    {
        if (m_Size == capacity())
        {
            // value may live in this array: copy it before the storage moves.
            T copy(value);
            grow_for(m_Size + 1);
            new (m_Data + m_Size) T(std::move(copy));
        }
        else
        {
            ensure_owned();
            new (m_Data + m_Size) T(value);
        }
        ++m_Size;
    }

    void push_back(T&& value)
    {
        if (m_Size == capacity())
        {
            T moved(std::move(value));
            grow_for(m_Size + 1);
            new (m_Data + m_Size) T(std::move(moved));
        }
        else
        {
            ensure_owned();
            new (m_Data + m_Size) T(std::move(value));
        }
        ++m_Size;
    }

    // Appends a value-initialised element and returns it.
    T& push_back()
    {
        grow_for(m_Size + 1);
        new (m_Data + m_Size) T();
        return m_Data[m_Size++];
    }

    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_Size == capacity())
        {
            T value(std::forward<Args>(args)...);
            grow_for(m_Size + 1);
            new (m_Data + m_Size) T(std::move(value));
        }
        else
        {
            ensure_owned();
            new (m_Data + m_Size) T(std::forward<Args>(args)...);
        }
        return m_Data[m_Size++];
    }

    void pop_back()
    {
        ensure_owned();
        --m_Size;
        m_Data[m_Size].~T();
    }

    // New elements of a trivial type keep whatever the memory holds; other types are value-initialised.
    void resize_uninitialized(size_t count)
    {
        if (std::is_trivially_default_constructible<T>::value && std::is_trivially_destructible<T>::value)
        {
            if (count > capacity())
                grow_for(count);
            else
                ensure_owned();
            m_Size = count;
        }
        else
        {
            resize_initialized(count, T());
        }
    }

    void resize_initialized(size_t count, const T& value = T())
    {
        if (count > m_Size)
        {
            T copy(value);
            if (count > capacity())
                grow_for(count);
            else
                ensure_owned();
            for (size_t i = m_Size; i < count; ++i)
                new (m_Data + i) T(copy);
        }
        else
        {
            ensure_owned();
            destroy_range(m_Data + count, m_Data + m_Size);
        }
        m_Size = count;
    }

    void resize(size_t count) { resize_initialized(count, T()); }
    void resize(size_t count, const T& value) { resize_initialized(count, value); }

    // Removes the elements and keeps the storage.
    void clear()
    {
        if (!owns_data())
        {
            m_Data = nullptr;
            m_Capacity = 0;
        }
        else
        {
            destroy_range(m_Data, m_Data + m_Size);
        }
        m_Size = 0;
    }

    // Removes the elements and releases the storage.
    void clear_dealloc()
    {
        if (owns_data() && m_Data != nullptr)
        {
            destroy_range(m_Data, m_Data + m_Size);
            FreeForLabel(m_Data, m_Label);
        }
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    template<typename It>
    void assign(It first, It last)
    {
        size_t count = static_cast<size_t>(std::distance(first, last));
        if (owns_data() && count <= capacity() && !points_into(first, last))
        {
            destroy_range(m_Data, m_Data + m_Size);
            m_Size = 0;
            for (; first != last; ++first)
                new (m_Data + m_Size++) T(*first);
            return;
        }
        dynamic_array fresh(m_Label);
        fresh.reallocate(count);
        for (; first != last; ++first)
            new (fresh.m_Data + fresh.m_Size++) T(*first);
        swap(fresh);
    }

    // Points the array at storage it does not own; the elements must stay alive while the array refers to them.
    void assign_external(T* first, T* last)
    {
        clear_dealloc();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        m_Capacity = m_Size | kNotOwnedBit;
    }

    iterator insert(const_iterator position, const T& value) { return insert(position, size_t(1), value); }

    iterator insert(const_iterator position, size_t count, const T& value)
    {
        size_t index = static_cast<size_t>(position - m_Data);
        if (count == 0)
        {
            ensure_owned();
            return m_Data + index;
        }
        T copy(value);
        open_gap(index, count);
        for (size_t i = 0; i < count; ++i)
            new (m_Data + index + i) T(copy);
        return m_Data + index;
    }

    template<typename It, typename = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator position, It first, It last)
    {
        size_t index = static_cast<size_t>(position - m_Data);
        dynamic_array values(first, last, m_Label); // the source may alias this array
        size_t count = values.size();
        if (count == 0)
        {
            ensure_owned();
            return m_Data + index;
        }
        open_gap(index, count);
        for (size_t i = 0; i < count; ++i)
            new (m_Data + index + i) T(std::move(values.m_Data[i]));
        return m_Data + index;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }

    iterator erase(const_iterator first, const_iterator last)
    {
        size_t index = static_cast<size_t>(first - m_Data);
        size_t count = static_cast<size_t>(last - first);
        ensure_owned();
        T* dst = m_Data + index;
        std::move(dst + count, m_Data + m_Size, dst);
        destroy_range(m_Data + m_Size - count, m_Data + m_Size);
        m_Size -= count;
        return m_Data + index;
    }

    // Removes an element by moving the last one into its place (order not kept).
    void erase_swap_back(iterator position)
    {
        ensure_owned();
        size_t index = static_cast<size_t>(position - m_Data);
        if (index != m_Size - 1)
            m_Data[index] = std::move(m_Data[m_Size - 1]);
        pop_back();
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    bool operator==(const dynamic_array& other) const
    {
        return m_Size == other.m_Size && std::equal(begin(), end(), other.begin());
    }
    bool operator!=(const dynamic_array& other) const { return !(*this == other); }

private:
    static constexpr bool kRelocatable = std::is_trivially_copyable<T>::value;

    template<typename It>
    bool points_into(It first, It last) const
    {
        if constexpr (std::is_pointer<It>::value)
        {
            if (first == last)
                return false;
            const void* p = static_cast<const void*>(&*first);
            return p >= static_cast<const void*>(m_Data) && p < static_cast<const void*>(m_Data + capacity());
        }
        return false;
    }

    static void destroy_range(T* first, T* last)
    {
        if (!std::is_trivially_destructible<T>::value)
            for (; first != last; ++first)
                first->~T();
    }

    // Capacity for at least count elements: doubles, starting at 1.
    void grow_for(size_t count)
    {
        size_t cap = capacity();
        if (count <= cap)
        {
            ensure_owned();
            return;
        }
        size_t next = cap == 0 ? 1 : cap * 2;
        if (next < count)
            next = count;
        reallocate(next);
    }

    // Copies external storage into storage of our own before the first change.
    void ensure_owned()
    {
        if (!owns_data())
            reallocate(m_Size);
    }

    // Moves the elements into a block for newCapacity elements (newCapacity >= size).
    void reallocate(size_t newCapacity)
    {
        if (newCapacity == 0)
        {
            clear_dealloc();
            return;
        }
        if (newCapacity > size_t(-1) / 4 / sizeof(T))
        {
            ReportOutOfMemory(size_t(-1), Align, m_Label, __LINE__, "");
            throw std::bad_alloc();
        }
        size_t bytes = newCapacity * sizeof(T);
        T* fresh;
        if (kRelocatable && owns_data() && m_Data != nullptr)
        {
            fresh = static_cast<T*>(ReallocForLabel(m_Data, bytes, Align, m_Label, 0, "", __LINE__));
            if (fresh == nullptr)
                throw std::bad_alloc();
        }
        else
        {
            fresh = static_cast<T*>(AllocForLabel(bytes, m_Label, Align, "", __LINE__));
            if (fresh == nullptr)
                throw std::bad_alloc();
            if (m_Data != nullptr)
            {
                if (owns_data())
                {
                    if (kRelocatable)
                        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(m_Data), m_Size * sizeof(T));
                    else
                        for (size_t i = 0; i < m_Size; ++i)
                        {
                            new (fresh + i) T(std::move(m_Data[i]));
                            m_Data[i].~T();
                        }
                    FreeForLabel(m_Data, m_Label);
                }
                else
                {
                    for (size_t i = 0; i < m_Size; ++i)
                        new (fresh + i) T(m_Data[i]);
                }
            }
        }
        m_Data = fresh;
        m_Capacity = newCapacity;
    }

    // Makes room for count elements at index; the gap holds no live elements afterwards.
    void open_gap(size_t index, size_t count)
    {
        grow_for(m_Size + count);
        T* first = m_Data + index;
        T* last = m_Data + m_Size;
        if (kRelocatable)
        {
            std::memmove(static_cast<void*>(first + count), static_cast<const void*>(first),
                         (m_Size - index) * sizeof(T));
        }
        else
        {
            for (T* p = last; p != first;)
            {
                --p;
                new (p + count) T(std::move(*p));
                p->~T();
            }
        }
        m_Size += count;
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    size_t m_Capacity;
};
