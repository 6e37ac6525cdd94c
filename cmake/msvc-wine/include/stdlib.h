/* The UCRT's stdlib.h: Wine's, then what it leaves out (ucrt_gaps.h). */
#include_next <stdlib.h>

#include <ucrt_gaps.h>
