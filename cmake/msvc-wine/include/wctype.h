/* The UCRT's wctype.h: Wine's, and what it leaves out (ucrt_gaps.h). */
#include <ucrt_gaps.h>
#include_next <wctype.h>
