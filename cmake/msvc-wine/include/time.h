/* The UCRT's time.h: Wine's, then what it leaves out (ucrt_gaps.h). */
#include_next <time.h>

#include <ucrt_gaps.h>
