// jemalloc's start-up options, read from this symbol before the first allocation; the
// MALLOC_CONF environment variable still overrides them.
//
// oversize_threshold:0 - jemalloc otherwise serves every block of 8 MiB or more from one shared
// arena that hands its pages back to the kernel at every free. Qt's PDF writer takes two 10 MiB
// buffers for each page it compresses, so a report of 800 pages spent most of its time in
// madvise, page faults and the TLB shootdowns they send to every thread. Served from the
// ordinary arenas, such blocks are reused and returned under the usual ten-second decay.
extern "C" {
extern const char *malloc_conf;
const char *malloc_conf = "oversize_threshold:0";
}
