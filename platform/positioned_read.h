// Data files read at chosen offsets: opened without waiting on what is not a file, told apart
// by device and inode, and read with one positioned read per record (no seek).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// What a name, a descriptor or a stream refers to.
struct file_facts {
    bool regular = false;  // a regular file, not a folder, device, FIFO or socket
    std::int64_t size = 0; // bytes
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// False (errno set) when the facts cannot be had; a name is followed through links.
bool platform_facts_of_name(const char* name, file_facts* facts);
bool platform_facts_of_descriptor(int descriptor, file_facts* facts);
bool platform_facts_of_stream(std::FILE* stream, file_facts* facts);

inline bool platform_same_file(const file_facts& a, const file_facts& b)
{
    return a.device == b.device && a.inode == b.inode;
}

// Opens name for reading; a FIFO or a device is opened without waiting for data. The
// descriptor, or -1 with errno set.
int platform_open_for_positioned_reads(const char* name);

// Empties the file of descriptor and gives it a stream for writing, as fopen mode "w" would;
// null with errno set (the descriptor is then closed).
std::FILE* platform_empty_for_writing(int descriptor);

// Up to room bytes at offset, in one positioned read (repeated only when a signal interrupts
// it before any byte): the count read, 0 at or past the end of the file, -1 with errno set.
long platform_read_at(int descriptor, char* buffer, std::size_t room, std::int64_t offset);

void platform_close_descriptor(int descriptor);
