libration_bench(extremes astro)
