/* The UCRT's ctype.h: Wine's, then what it leaves out (ucrt_gaps.h). */
#include_next <ctype.h>

#include <ucrt_gaps.h>
