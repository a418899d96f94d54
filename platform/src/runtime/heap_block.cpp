/*
 * _msize reports malloc's usable size, which may exceed the request; null gives 0.
 */
#include <platform/runtime.h>

#include <malloc.h>

size_t _msize(void* block) { return block ? malloc_usable_size(block) : 0; }
