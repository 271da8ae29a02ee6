// The host's growable array: a logical length inside a physical one that grows
// by the grow length or by half of what it holds, whichever is more, so that
// appending n elements copies O(n) of them however small the step.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class AcArray {
public:
    // A grow length of zero or less falls back to 8; the physical length only reserves storage, so
    // the array starts empty.
    explicit AcArray(int physicalLength = 0, int growLength = 8) : m_grow(growLength > 0 ? growLength : 8) {
        m_items.reserve(static_cast<size_t>(physicalLength > 0 ? physicalLength : 0));
    }

    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    // The vector's capacity, which may exceed what was asked for.
    int physicalLength() const { return static_cast<int>(m_items.capacity()); }
    int growLength() const { return m_grow; }
    AcArray& setGrowLength(int n) {
        if (n > 0) m_grow = n;
        return *this;
    }
    // Growing fills the new slots with default-constructed elements; a negative length empties the
    // array.
    AcArray& setLogicalLength(int n) {
        m_items.resize(static_cast<size_t>(n > 0 ? n : 0));
        return *this;
    }
    // Shrinks first so that the reserve below can bring the capacity down towards n instead of
    // keeping a larger one; an n below the length drops the trailing elements.
    AcArray& setPhysicalLength(int n) {
        if (n < length()) m_items.resize(static_cast<size_t>(n));
        m_items.shrink_to_fit();
        m_items.reserve(static_cast<size_t>(n));
        return *this;
    }
    bool isEmpty() const { return m_items.empty(); }

    // Index of the new element.
    int append(const T& v) {
        // Grows only when full, by the larger of the grow length and half the capacity: with grow
        // 8 and capacity 20 the new capacity is 30; from capacity 0 it is 8.
        if (m_items.size() == m_items.capacity())
            m_items.reserve(m_items.capacity() + std::max(static_cast<size_t>(m_grow), m_items.capacity() / 2));
        m_items.push_back(v);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        for (const T& v : other.m_items) append(v);
        return *this;
    }
    // The index must lie within the array (up to length() for insertAt); only at() checks it.
    AcArray& insertAt(int i, const T& v) {
        m_items.insert(m_items.begin() + i, v);
        return *this;
    }
    AcArray& removeAt(int i) {
        m_items.erase(m_items.begin() + i);
        return *this;
    }
    AcArray& removeLast() {
        m_items.pop_back();
        return *this;
    }
    AcArray& removeAll() {
        m_items.clear();
        return *this;
    }
    AcArray& reverse() {
        std::reverse(m_items.begin(), m_items.end());
        return *this;
    }
    AcArray& setAt(int i, const T& v) {
        m_items[static_cast<size_t>(i)] = v;
        return *this;
    }

    T& operator[](int i) { return m_items[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    T& at(int i) { return m_items.at(static_cast<size_t>(i)); }
    const T& at(int i) const { return m_items.at(static_cast<size_t>(i)); }
    T& first() { return m_items.front(); }
    const T& first() const { return m_items.front(); }
    T& last() { return m_items.back(); }
    const T& last() const { return m_items.back(); }
    bool contains(const T& v, int start = 0) const { return find(v, start) >= 0; }
    // Linear search from start; -1 when absent, or when start is at or past the end.
    int find(const T& v, int start = 0) const {
        for (int i = start; i < length(); ++i)
            if (m_items[static_cast<size_t>(i)] == v) return i;
        return -1;
    }
    T* asArrayPtr() { return m_items.data(); }
    const T* asArrayPtr() const { return m_items.data(); }

private:
    std::vector<T> m_items;
    int m_grow;
};
