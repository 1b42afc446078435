// Sleep for whole seconds (a seam: test builds link a shorter sleep).
#pragma once

void platform_sleep_seconds(unsigned seconds);
