/* The UCRT's wctype.h: Wine's, then what it leaves out (ucrt_gaps.h). */
#include_next <wctype.h>

#include <ucrt_gaps.h>
