/* Limits of the Quorvantis Squirrel machine that a host can set.
 *
 * Allocation limit: every byte the machines of the process allocate is counted; an allocation
 * that would pass the limit does not happen: the out-of-memory handler is called with the
 * size asked for and must not return (the default prints "out of memory" to stderr and ends
 * the process with exit status 1). A limit of 0 means no limit (the default). */
#ifndef QV_SQLIMITS_H
#define QV_SQLIMITS_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*SQOUTOFMEMORYHANDLER)(SQUnsignedInteger requested);

SQUIRREL_API void sq_setallocationlimit(SQUnsignedInteger bytes);
SQUIRREL_API SQUnsignedInteger sq_getallocationlimit(void);
SQUIRREL_API SQUnsignedInteger sq_getallocatedbytes(void);
SQUIRREL_API void sq_setoutofmemoryhandler(SQOUTOFMEMORYHANDLER handler);

#ifdef __cplusplus
}
#endif

#endif
