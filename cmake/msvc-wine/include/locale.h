/* The UCRT's locale.h: Wine's, then what it leaves out (ucrt_gaps.h). */
#include_next <locale.h>

#include <ucrt_gaps.h>
